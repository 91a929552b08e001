#include "engine/platform/share_sheet.h"

namespace eng {
namespace {

std::shared_ptr<ShareSheetBackend>& Backend() {
  static std::shared_ptr<ShareSheetBackend> backend = std::make_shared<RecordingShareSheet>();
  return backend;
}

}  // namespace

void ShareSheet::Show(const SharePayload& payload) {
  // A copy keeps the backend alive should showing the sheet install another one.
  std::shared_ptr<ShareSheetBackend> backend = Backend();
  backend->Show(payload);
}

ShareSheetBackend& ShareSheet::Install(std::shared_ptr<ShareSheetBackend> backend) {
  Backend() = backend ? std::move(backend) : std::make_shared<RecordingShareSheet>();
  return *Backend();
}

RecordingShareSheet* ShareSheet::recording() {
  return dynamic_cast<RecordingShareSheet*>(Backend().get());
}

}  // namespace eng
