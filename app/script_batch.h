#pragma once
// Several scenario scripts played by one process, one after another, so that a long list of
// them (every level's winning script) costs one start of the game instead of one each. Each
// script gets a game of its own (app/game_app.h) made and torn down as a lone run's is: a fresh
// scene, scratch data folder, settings store, log file and random seed.
//
// What it prints, per script in the order given:
//   == FILE
//   the lone run's output: its log, "snapshot:" and the snapshot
//   == FILE: passed            (or "== FILE: failed (exit code N): the first failure line")
// Lines of a run's own output never start with "==". Each run's failure lines go to failures
// once it has ended, as a lone run prints them.

#include <ostream>

#include "app/app_options.h"

namespace app {

/// Plays options.script and then each of options.moreScripts. Returns the largest exit code
/// of the runs (0 when every script held); a stop asked for by a signal ends the list after
/// the script being played.
int PlayScripts(const AppOptions& options, std::ostream& out, std::ostream& failures);

}  // namespace app
