#pragma once
// What the game needs of an analytics client and an attribution client: events with or without
// parameters, user properties, attribution events by token and the push device token.

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace eng {

struct AnalyticsParameter {
  std::string name;
  /// A text or a number.
  std::variant<std::string, double> value;
};

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  virtual void LogEvent(const std::string& name,
                        const std::vector<AnalyticsParameter>& parameters = {}) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

class AttributionClient {
 public:
  virtual ~AttributionClient() = default;
  /// An event of the attribution service, named by the token it issued for it.
  virtual void TrackEvent(const std::string& eventToken) = 0;
  /// The push messaging registration token of this device.
  virtual void SetPushDeviceToken(const std::string& token) = 0;
};

/// Analytics and attribution as the game keeps them: one client for both, given the services'
/// clock every frame.
class AnalyticsService : public AnalyticsClient, public AttributionClient {
 public:
  /// Called every frame on the main thread with the services' clock in seconds (ServiceSeconds
  /// of engine/core/replay_timing.h).
  virtual void Update(double nowSeconds) = 0;
  /// Lines the service has not delivered yet.
  virtual size_t unsentCount() const = 0;
};

}  // namespace eng
