// tinderloft: the game. Parses the command line and runs the game until it is done or stopped.

#include <csignal>
#include <cstdio>

#include "app/app_options.h"
#include "app/game_app.h"

namespace {

void StopOnSignal(int) {
  app::GameApp::RequestStop();
}

}  // namespace

int main(int argc, char** argv) {
  app::ParsedAppOptions parsed = app::ParseAppOptions(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  // Ctrl-C and a polite kill end the loop after the frame, so the log says how far it got.
  std::signal(SIGINT, StopOnSignal);
  std::signal(SIGTERM, StopOnSignal);
  app::GameApp game(*parsed.options);
  return game.Run();
}
