// tinderloft: the game. Parses the command line and runs the game until it is done or stopped.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/app_options.h"
#include "app/game_app.h"
#include "app/script_batch.h"
#include "engine/io/content_location.h"
#include "engine/io/resources.h"
#include "engine/render/sdl/sprite_loader.h"

namespace {

void StopOnSignal(int) {
  app::GameApp::RequestStop();
}

// The content next to this program: installed under the same prefix, or the source tree when
// the program is still in its build folder. Without content there is nothing to play.
bool UseContentNextToProgram() {
  // A content folder being worked on, named in TL_CONTENT_DIR, is already the resource root.
  if (const char* own = std::getenv("TL_CONTENT_DIR"); own && *own) return true;
  eng::ContentPlaces places;
  places.programFolder = eng::RunningProgramFolder();
  places.installedRelative = TL_CONTENT_FROM_PROGRAM;
  places.buildFolder = TL_BUILD_FOLDER;
  places.sourceContent = TL_SOURCE_CONTENT;
  places.marker = "Main.json";
  eng::ContentSearch search = eng::LocateContent(places);
  if (!search.found) {
    std::fprintf(stderr, "tinderloft: %s\n", search.error.c_str());
    return false;
  }
  eng::Resources::SetRoot(search.found->root);
  eng::SpriteLoader::SetBuiltContentRoot(search.found->builtRoot);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  app::ParsedAppOptions parsed = app::ParseAppOptions(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  if (!UseContentNextToProgram()) return 1;
  // Ctrl-C, a polite kill, a closed terminal and Ctrl-\ end the loop after the frame, so the
  // game shuts down as a closed window does (the push socket and the write-ahead log go with
  // it) and the log says how far it got.
  for (int stop : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(stop, StopOnSignal);
  if (!parsed.options->moreScripts.empty()) {
    return app::PlayScripts(*parsed.options, std::cout, std::cerr);
  }
  app::GameApp game(*parsed.options);
  return game.Run();
}
