/*
 * Runs the solver script as a child process and turns its printed text into an answer for the
 * editor. Start writes the room into a scratch folder, spawns python3 on it and leaves a detached
 * thread to wait, parse the output and store the result. The caller then polls Take, which yields
 * nothing until that thread is done. The thread and the RoomSolver share one Search, whose mutex
 * guards the result. On the Emscripten build Start refuses with a reason.
 */
#include "ui/editor/room_solver.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/io/resources.h"
#include "engine/prefab/json_text.h"
#include "ui/editor/room/room_source.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace fs = std::filesystem;

namespace {

// The winning path off solve.py's won line; empty when the line is no such line.
std::vector<RoomPathPoint> WonPath(const std::string& line) {
  const size_t won = line.find(": won in ");
  if (won == std::string::npos) return {};
  // Searching from won + 1 skips the won marker's own colon. The array's bracket sits two
  // characters past the match, so at + 2 hands the parser text that begins with it.
  const size_t at = line.find(": [", won + 1);
  if (at == std::string::npos) return {};
  eng::Json points;
  std::string error;
  if (!eng::ParseJsonText(line.substr(at + 2), points, error) || !points.is_array()) return {};
  std::vector<RoomPathPoint> path;
  for (const eng::Json& p : points) {
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return {};
    RoomPathPoint point{p[0].get<double>(), p[1].get<double>(), std::nullopt};
    if (p.size() > 2 && p[2].is_number()) point.hold = p[2].get<double>();
    path.push_back(point);
  }
  // An empty result also tells ParseSolverOutput to keep looking for the path on later lines.
  if (path.size() < 2) return {};
  return path;
}

// Legs, timed and win share off the depth line; false when the line is no such line.
bool DepthFigures(const std::string& line, RoomSolverAnswer& answer) {
  const size_t at = line.find(": legs ");
  if (at == std::string::npos) return false;
  int legs = 0;
  int read = 0;
  // %n stores how many characters were consumed and does not count in sscanf's result, hence the
  // test against 1. For ": legs 3 timed, win share 0.25", read is 8, rest starts at " timed", and
  // dropping those 6 characters leaves ", win share 0.25".
  if (std::sscanf(line.c_str() + at, ": legs %d%n", &legs, &read) != 1 || legs < 1) return false;
  std::string rest = line.substr(at + read);
  const bool timed = rest.rfind(" timed", 0) == 0;
  if (timed) rest = rest.substr(6);
  double share = -1;
  if (std::sscanf(rest.c_str(), ", win share %lf", &share) != 1 || share < 0 || share > 1)
    return false;
  // Written only once the whole line has passed, so a rejected line leaves the answer as it was.
  answer.legs = legs;
  answer.timed = timed;
  answer.winShare = share;
  return true;
}

}  // namespace

std::optional<RoomSolverAnswer> ParseSolverOutput(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  RoomSolverAnswer answer;
  while (std::getline(lines, line)) {
    if (line.find(": no winning path found") != std::string::npos) {
      RoomSolverAnswer lost;
      lost.why = "no winning path found";
      return lost;
    }
    if (answer.path.empty()) {
      answer.path = WonPath(line);
      continue;
    }
    // The depth line counts only after the path it measures.
    if (DepthFigures(line, answer)) {
      answer.won = true;
      return answer;
    }
  }
  return std::nullopt;
}

// Held by shared pointer: the waiting thread keeps its own reference, so this outlives a
// RoomSolver destroyed in mid-search.
struct RoomSolver::Search {
  std::mutex mutex;
  bool done = false;
  bool taken = false;
  RoomSolverAnswer answer;
  int pid = -1;
  fs::path scratch;
};

RoomSolver::RoomSolver() = default;

RoomSolver::~RoomSolver() {
#ifndef __EMSCRIPTEN__
  if (!search_) return;
  std::lock_guard<std::mutex> lock(search_->mutex);
  if (!search_->done && search_->pid > 0) kill(search_->pid, SIGTERM);
#endif
}

std::string RoomSolver::ToolsRoot() {
#ifdef __EMSCRIPTEN__
  return "";
#else
  std::error_code error;
  const fs::path content = fs::absolute(eng::Resources::Root(), error);
  if (error) return "";
  const fs::path root = content.lexically_normal().parent_path();
  const fs::path solver = root / "tools" / "solver" / "solve.py";
  const fs::path driver = root / "tools" / "solver" / "solve_room.py";
  const fs::path game = root / "build" / "release" / "app" / "tinderloft";
  return fs::exists(solver, error) && fs::exists(driver, error) && fs::exists(game, error)
             ? root.string()
             : "";
#endif
}

bool RoomSolver::running() const {
  if (!search_) return false;
  std::lock_guard<std::mutex> lock(search_->mutex);
  return !search_->done;
}

std::optional<RoomSolverAnswer> RoomSolver::Take() {
  if (!search_) return std::nullopt;
  std::lock_guard<std::mutex> lock(search_->mutex);
  // An answer is handed out once; later calls get nothing until another Start replaces the Search.
  if (!search_->done || search_->taken) return std::nullopt;
  search_->taken = true;
  return search_->answer;
}

bool RoomSolver::Start(const Room& room, std::string& why) {
#ifdef __EMSCRIPTEN__
  (void)room;
  why = "the solver needs the game's tools, which the page does not have";
  return false;
#else
  if (running()) return (why = "the solver is still at work"), false;
  const std::string root = ToolsRoot();
  if (root.empty()) {
    why = "the solver needs tools/solver and a release build beside the content folder";
    return false;
  }
  std::error_code error;
  char pattern[] = "/tmp/tinderloft-solve-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern must be a writable array and afterwards holds
  // the folder's name.
  if (!mkdtemp(pattern)) return (why = "no scratch folder for the solver"), false;
  auto search = std::make_shared<Search>();
  search->scratch = pattern;
  {
    // The enclosing block closes the stream, which flushes the file before the child is spawned.
    std::ofstream source(search->scratch / "lv1.json");
    source << RoomToSource(room);
    if (!source) return (why = "cannot write the room for the solver"), false;
  }
  // An argument list, never a shell line: nothing of the room reaches a shell.
  const std::string script = root + "/tools/solver/solve_room.py";
  const std::string sources = search->scratch.string();
  const std::string output = (search->scratch / "solve.txt").string();
  std::vector<std::string> args = {"python3", script, sources};
  std::vector<char*> argv;
  // These pointers borrow from args, which must stay unchanged until the spawn call returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Must follow the open of descriptor 1: stderr then joins stdout in the output file, where an
  // error message can become the reason shown.
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, "python3", &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) {
    fs::remove_all(search->scratch, error);
    return (why = "python3 did not start"), false;
  }
  // Set before the thread starts, so the thread can read it without the lock.
  search->pid = pid;
  search_ = search;
  // The waiting is done off the frame; the editor polls for the answer.
  std::thread([search, output] {
    int status = 0;
    // Reading waits for the child's exit so that the output is complete; the text decides the
    // outcome, not the exit status.
    waitpid(search->pid, &status, 0);
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    std::optional<RoomSolverAnswer> answer = ParseSolverOutput(text.str());
    std::error_code ignored;
    fs::remove_all(search->scratch, ignored);
    std::lock_guard<std::mutex> lock(search->mutex);
    if (answer) {
      search->answer = *answer;
    } else {
      std::string last = text.str();
      while (!last.empty() && last.back() == '\n') last.pop_back();
      // Keeps the last line only: "a\nb" gives "b", and text without a newline is kept whole.
      last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
      search->answer.why = last.empty() ? "the solver stopped without an answer" : last;
    }
    search->done = true;
  }).detach();
  return true;
#endif
}
