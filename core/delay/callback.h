#pragma once
// Callback: how a finished step (a level's win staging, a screen fade) reports back. Holders
// test it before calling: an empty Callback means nobody is waiting.

#include <functional>

using Callback = std::function<void()>;
