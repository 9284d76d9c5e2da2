#pragma once

namespace toolkit {

// How long a provider's value stays in its container.
enum class Lifetime {
    // Dropped on the event-loop turn after the last watcher or listener went away, unless something
    // watches it again before that turn. The next watch builds it afresh.
    AutoDispose,
    // Built on first use and kept until the container ends.
    KeepForRun,
};

inline constexpr Lifetime KeepForRun = Lifetime::KeepForRun;

} // namespace toolkit
