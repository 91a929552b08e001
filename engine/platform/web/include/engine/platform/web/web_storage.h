#pragma once
// The browser's persistent folder. A page's own file system is memory that a closed tab
// loses; this mounts a folder of it on the browser's IndexedDB, fills it with what an earlier
// visit stored, and writes it back after every durable write (a file in it being synced, as
// the settings store does after each transaction), so a win survives the tab being closed.

#include <functional>
#include <string>

namespace eng {

/// Mounts folder (an absolute path, created when absent) on IndexedDB and loads what was stored
/// there, then calls ready. Loading is asynchronous in the browser: nothing may open a file in
/// folder before ready runs. When IndexedDB cannot be used (private browsing, a full disk) one
/// error line says so and ready still runs: the game plays, its progress lasts for the visit.
void MountPersistentFolder(const std::string& folder, std::function<void()> ready);

/// Writes the folder back to IndexedDB now. Requests made while a write is going on are merged
/// into one more write after it.
void SyncPersistentFolder();

}  // namespace eng
