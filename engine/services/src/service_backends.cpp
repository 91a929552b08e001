/*
 * Keeps one process-wide set of service backends that is never null: a default set is there before
 * any install and after installing null.
 */
#include "engine/services/service_backends.h"

#include <utility>

namespace eng {
namespace {

std::shared_ptr<const ServiceBackends>& InstalledBackends() {
  static std::shared_ptr<const ServiceBackends> backends = std::make_shared<ServiceBackends>();
  return backends;
}

}  // namespace

const ServiceBackends& Services::Install(std::shared_ptr<const ServiceBackends> backends) {
  // Drops the old set, so references returned earlier last only while another owner holds it.
  InstalledBackends() = backends ? std::move(backends) : std::make_shared<ServiceBackends>();
  return *InstalledBackends();
}

const ServiceBackends& Services::Installed() {
  return *InstalledBackends();
}

}  // namespace eng
