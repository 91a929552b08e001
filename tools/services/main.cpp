// tinderloft-services: the local services backend (remote configuration, the promotion document
// and its videos, the analytics collector) on 127.0.0.1, until Ctrl-C. `make services` starts it;
// the game is pointed at it with TINDERLOFT_SERVICES=<the address it prints>.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tools/services/local_backend.h"

namespace {

using Json = nlohmann::json;

// Written by the signal handler and polled by the loop at the end of main.
std::atomic<bool> stopRequested{false};

void StopOnSignal(int) {
  // Only sets the flag, because very little may be done inside a signal handler; the loop in main
  // sees it within about 50 ms and does the stopping.
  stopRequested = true;
}

// Binary mode keeps the bytes as they are. When the file cannot be opened, out keeps its old
// value.
bool ReadText(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// A scenario's "backend" object: {"config": {...}, "configStatus": 429, "configRetryAfter": 60,
// "configDelay": 2.5, "promotion": "...", "videos": "content/video", "refuseBatches": 1}.
// "{backend}" in the config stands for the backend's own address.
bool ReadScenario(const std::string& file, LocalBackendDef& def, std::string& error) {
  // Keys are applied as they are met, so on failure def may already be partly changed; the caller
  // must not go on with it. Main exits in that case.
  std::string text;
  if (!ReadText(file, text)) {
    error = file + ": cannot read the file";
    return false;
  }
  // With exceptions turned off, broken JSON gives a discarded value. That is not an object either,
  // so both mistakes end in the same message.
  Json j = Json::parse(text, nullptr, false);
  if (!j.is_object()) {
    error = file + ": expected a JSON object";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& value = it.value();
    // Each branch asks for the key and its type together. A known key with the wrong type, such as
    // "configStatus": "429", therefore falls through to the error at the end instead of being
    // ignored.
    if (key == "config" && value.is_object()) {
      // The definition holds the document as text, so the object is written out again; "{backend}"
      // stays in it until /config is served.
      def.config = value.dump();
    } else if (key == "configStatus" && value.is_number_integer()) {
      def.configStatus = value.get<int>();
    } else if (key == "configRetryAfter" && value.is_number_integer()) {
      def.configRetryAfter = value.get<int>();
    } else if (key == "configDelay" && value.is_number()) {
      // Seconds become whole milliseconds, with any rest cut off: 2.5 gives 2500.
      def.configDelayMs = static_cast<int>(value.get<double>() * 1000);
    } else if (key == "promotion" && value.is_string()) {
      def.promotion = value.get<std::string>();
    } else if (key == "videos" && value.is_string()) {
      // A relative folder is taken from the working directory, not from the scenario file's place.
      def.videosFolder = value.get<std::string>();
    } else if (key == "refuseBatches" && value.is_number_integer()) {
      def.refuseBatches = value.get<int>();
    } else if (key == "expectCollected" || key == "note") {
      // Read by the test that starts the backend.
    } else {
      error = file + ": " + key + ": unknown key or wrong type";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  LocalBackendDef def;
  std::string configFile, promotionFile, scenarioFile;
  CLI::App cli{"Local services backend for Tinderloft (127.0.0.1 only)", "tinderloft-services"};
  // The options write straight into def, so one that is not given leaves the default from
  // LocalBackendDef. The document files are only named here and are read after parsing.
  cli.add_option("--port", def.port, "port on 127.0.0.1 (0: any free one)")->capture_default_str();
  cli.add_option("--config", configFile, "remote configuration document (JSON object of texts)");
  cli.add_option("--config-status", def.configStatus, "status /config answers with");
  cli.add_option("--config-delay-ms", def.configDelayMs, "how long /config takes to answer");
  cli.add_option("--promotion", promotionFile, "promotion document served at /promotion");
  cli.add_option("--videos", def.videosFolder, "folder served under /videos/");
  cli.add_option("--refuse-batches", def.refuseBatches, "analytics batches refused before any");
  cli.add_option("--collected", def.collectedFile, "file collected analytics lines go to");
  cli.add_option("--scenario", scenarioFile, "a scenario's backend behaviour (JSON object)");
  // The macro returns from main by itself after --help or a wrong option.
  CLI11_PARSE(cli, argc, argv);

  if (!configFile.empty() && !ReadText(configFile, def.config)) {
    std::fprintf(stderr, "tinderloft-services: %s: cannot read the file\n", configFile.c_str());
    return 1;
  }
  if (!promotionFile.empty() && !ReadText(promotionFile, def.promotion)) {
    std::fprintf(stderr, "tinderloft-services: %s: cannot read the file\n", promotionFile.c_str());
    return 1;
  }
  std::string error;
  // Read after the options, so its keys win: --config-status 200 with a scenario's "configStatus":
  // 429 answers 429. Keys the scenario leaves out keep the value from the options.
  if (!scenarioFile.empty() && !ReadScenario(scenarioFile, def, error)) {
    std::fprintf(stderr, "tinderloft-services: %s\n", error.c_str());
    return 1;
  }
  // Checked once all sources have been applied, so it covers the text from --config as well, which
  // ReadText takes in unparsed.
  if (!Json::parse(def.config, nullptr, false).is_object()) {
    std::fprintf(stderr, "tinderloft-services: the configuration is not a JSON object\n");
    return 1;
  }

  LocalBackend backend(def);
  if (!backend.Start()) {
    std::fprintf(stderr, "tinderloft-services: cannot listen on 127.0.0.1:%d\n", def.port);
    return 1;
  }
  // Installed only after a successful start; until then Ctrl-C ends the program in the default
  // way.
  std::signal(SIGINT, StopOnSignal);
  std::signal(SIGTERM, StopOnSignal);
  // The address is asked of the backend because with --port 0 the real port is known only after
  // Start.
  std::printf("listening on %s\n", backend.baseAddress().c_str());
  std::printf("play against it: TINDERLOFT_SERVICES=%s make play\n", backend.baseAddress().c_str());
  // Output to a pipe is buffered, so without this a program that waits for the address might not
  // see it while the backend runs.
  std::fflush(stdout);
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Ends the listening thread before main returns; the destructor's own Stop then finds nothing to
  // do.
  backend.Stop();
  return 0;
}
