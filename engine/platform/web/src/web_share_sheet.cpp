/*
 * Turns a share into a browser download: Show hands the file's path and title to JavaScript, which
 * clicks a temporary link and returns 1, or 0 on an exception, which Show logs as an error.
 */
#include "engine/platform/web/web_share_sheet.h"

#include <emscripten.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/platform/share_sheet.h"

namespace eng {
namespace {

// clang-format off
EM_JS(int, tl_offer_download, (const char* pathPointer, const char* titlePointer), {
  var path = UTF8ToString(pathPointer);
  try {
    var bytes = FS.readFile(path);
    var url = URL.createObjectURL(new Blob([bytes], {type: "image/png"}));
    var link = document.createElement("a");
    link.href = url;
    // "shots/win.png" is offered as "win.png"; without a slash lastIndexOf gives -1, so the whole
    // path is kept.
    link.download = path.substring(path.lastIndexOf("/") + 1);
    link.title = UTF8ToString(titlePointer);
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The blob's URL outlives the click by a minute, as the browser may still be reading it.
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

class BrowserShareSheet final : public ShareSheetBackend {
 public:
  void Show(const SharePayload& payload) override {
    if (!tl_offer_download(payload.file.c_str(), payload.title.c_str())) {
      Log::Error("share: cannot offer " + payload.file + " as a download");
      return;
    }
    Log::Info("share: " + payload.file + " offered as a download");
  }
};

}  // namespace

void UseBrowserShareSheet() {
  ShareSheet::Install(std::make_shared<BrowserShareSheet>());
}

}  // namespace eng
