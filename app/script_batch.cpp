/*
 * Plays scripts one after another, each in a GameApp of its own, and returns the highest exit
 * code.
 */
#include "app/script_batch.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"

namespace app {

int PlayScripts(const AppOptions& options, std::ostream& out, std::ostream& failures) {
  std::vector<std::string> scripts = {options.script};
  scripts.insert(scripts.end(), options.moreScripts.begin(), options.moreScripts.end());
  int worst = 0;
  for (const std::string& script : scripts) {
    AppOptions one = options;
    one.script = script;
    // Leaves each game a single script.
    one.moreScripts.clear();
    // Held back so that the closing line can repeat the first failure.
    std::ostringstream failed;
    out << "== " << script << '\n';
    int code = 0;
    {
      // Gone before the closing line: its shutdown still logs, as a lone run's does.
      GameApp game(one, &out, &failed, false);
      code = game.Run();
    }
    std::string lines = failed.str();
    failures << lines;
    out << "== " << script << ": ";
    if (code == 0) {
      out << "passed\n";
    } else {
      std::string first = lines.substr(0, lines.find('\n'));
      out << "failed (exit code " << code << ")" << (first.empty() ? "" : ": " + first) << '\n';
    }
    out.flush();
    worst = std::max(worst, code);
    // Checked after the result is printed, so the interrupted script is still reported and the
    // remaining ones are skipped.
    if (GameApp::StopRequested()) break;
  }
  return worst;
}

}  // namespace app
