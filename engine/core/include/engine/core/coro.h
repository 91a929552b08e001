#pragma once
// The coroutine header of the toolchain: <coroutine> where the standard library has it, the
// coroutine TS header otherwise (the browser toolchain's libc++). Include this, never either.

#if __has_include(<coroutine>) && !defined(TL_FORCE_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro
#endif
