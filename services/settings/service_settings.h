#pragma once
// The settings of the outside services: the six link addresses the bridge opens and every
// account identifier (ad key, ad units, attribution token, push topic), with the addresses of
// the remote configuration and analytics endpoints. They live in one file, never in code, and
// none of them is ever written to the log:
//
//   content/services.json   {"storePage": "https://...", ..., "pushTopic": "...", ...}
//
// A developer points a run at another backend without touching it: a file "services.json" in
// the persistent folder (--data-dir) overrides any of its keys, and the environment variable
// TINDERLOFT_SERVICES, the base address of a services backend ("http://127.0.0.1:8517"), sets
// remoteConfigAddress to base + "/config" and analyticsAddress to base + "/collect".

#include <optional>
#include <string>
#include <vector>

struct OutsideLinks {
  std::string storePage;  ///< the game's details page in the app store
  std::string instagram;  ///< the maker's Instagram profile
  std::string facebook;   ///< the maker's Facebook page
  std::string youtube;    ///< the videos list of the maker's YouTube channel
  std::string twitter;    ///< the maker's Twitter profile
  std::string moreGame;   ///< the policy page of the maker's website
};

struct ServiceSettings {
  OutsideLinks links;
  std::string adSdkKey;           ///< the ad mediation SDK's key
  std::string adInterUnitId;      ///< interstitial ad unit
  std::string adRVUnitId;         ///< rewarded-video ad unit
  std::string bannerAdUnitId;     ///< banner ad unit
  std::string level10EventToken;  ///< attribution event token for reaching level 10
  std::string pushTopic;          ///< push topic the device subscribes to
  /// Local socket the push client listens on, relative to the persistent folder; empty: none.
  std::string pushSocket;
  /// Where remote configuration is fetched (GET, a JSON object of texts); empty: no fetch.
  std::string remoteConfigAddress;
  /// Where analytics batches are sent (POST, JSON lines); empty: kept in the file only.
  std::string analyticsAddress;
  /// How long a remote configuration fetch may take before it gives up, in seconds (the client
  /// holds it to its range).
  double remoteConfigTimeoutSeconds = 10;

  /// Every value that identifies an account or may carry one (the addresses included): what
  /// must never appear in the log.
  std::vector<std::string> Identifiers() const;
};

/// The resource path of the settings file.
inline constexpr const char* kServiceSettingsPath = "services";
/// The override file's name in the persistent folder.
inline constexpr const char* kServiceSettingsOverrideFile = "services.json";

/// Reads a settings document into settings (keys absent from text keep their value); false with
/// error set when the text is not a JSON object of known keys with values of their type.
bool ParseServiceSettings(const std::string& text, ServiceSettings& settings, std::string& error);

/// The settings of this run: the file from the resources, then the override file and the
/// environment variable. A missing or malformed file is one error line naming it; its settings
/// are then empty (no link opens, no service is reached). Read once and kept.
const ServiceSettings& CurrentServiceSettings();
/// Reads the settings again on the next CurrentServiceSettings (they are read again by
/// themselves when the content or the persistent folder changes).
void ReloadServiceSettings();
