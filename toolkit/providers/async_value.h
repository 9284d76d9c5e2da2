#pragma once

// The state of an asynchronous provider: loading, data or error, and the in-between forms that
// keep what was there before while a new value is on its way.
//
// Flags can combine: after an invalidation the state is loading *and* still holds the previous
// value (or error), so screens keep showing it. Which of the three a screen shows follows one
// rule, given by show() and when():
//   - loading, when nothing was ever obtained, or when a key or a dependency changed (the old
//     value belongs to other inputs);
//   - otherwise the error, as soon as there is one, even over an older value;
//   - otherwise the value, also while a refresh runs.
//
// The value is shared and immutable: copying a state, or deriving its loading and failed forms,
// never copies what it holds (an agenda holds thousands of records).

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace toolkit {

template <class T> class AsyncValue {
public:
    using Value = T;
    enum class Show { Loading, Error, Data };

    // Loading with nothing to show.
    AsyncValue() = default;
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) { return shared(std::make_shared<const T>(std::move(value))); }
    static AsyncValue shared(std::shared_ptr<const T> value)
    {
        AsyncValue v;
        v.value_ = std::move(value);
        v.loading_ = false;
        return v;
    }
    static AsyncValue error(std::exception_ptr error)
    {
        AsyncValue v;
        v.error_ = std::move(error);
        v.loading_ = false;
        return v;
    }

    bool isLoading() const { return loading_; }
    bool hasValue() const { return value_ != nullptr; }
    bool hasError() const { return error_ != nullptr; }
    // Loading again while the previous value or error is kept (invalidate, refresh, retry).
    bool isRefreshing() const { return loading_ && !reloading_ && (hasValue() || hasError()); }
    // Loading again because a dependency changed: the kept value is not shown.
    bool isReloading() const { return loading_ && reloading_; }

    // The value, also the previous one kept while loading or after an error.
    const T *valueOrNull() const { return value_.get(); }
    // The same, held for as long as the caller keeps it, whatever the provider does meanwhile.
    const std::shared_ptr<const T> &sharedValue() const { return value_; }
    const T &value() const
    {
        if (!value_)
            throw std::logic_error("AsyncValue::value() without a value");
        return *value_;
    }
    std::exception_ptr error() const { return error_; }

    // The error as an E, or nullptr when there is none or it is of another type. The pointer is
    // valid as long as this value (or a copy of it) lives.
    template <class E> const E *errorAs() const
    {
        if (!error_)
            return nullptr;
        try {
            std::rethrow_exception(error_);
        } catch (const E &e) {
            return &e;
        } catch (...) {
            return nullptr;
        }
    }
    template <class E> bool errorIs() const { return errorAs<E>() != nullptr; }

    Show show() const
    {
        if (loading_ && (reloading_ || !value_))
            return Show::Loading;
        if (error_)
            return Show::Error;
        return value_ ? Show::Data : Show::Loading;
    }

    // Calls the one of loading(), error(std::exception_ptr) or data(const T &) that show() picks.
    template <class L, class E, class D> decltype(auto) when(L &&loading, E &&error, D &&data) const
    {
        switch (show()) {
        case Show::Error:
            return std::forward<E>(error)(error_);
        case Show::Data:
            return std::forward<D>(data)(*value_);
        case Show::Loading:
            break;
        }
        return std::forward<L>(loading)();
    }

    // This value, loading again, keeping what it holds. `dependencyChanged` marks a reload whose
    // kept value must not be shown.
    AsyncValue reloading(bool dependencyChanged) const
    {
        AsyncValue v = *this;
        v.loading_ = true;
        v.reloading_ = dependencyChanged;
        return v;
    }
    // A failure that keeps the previous value.
    AsyncValue failed(std::exception_ptr error) const
    {
        AsyncValue v;
        v.value_ = value_;
        v.error_ = std::move(error);
        v.loading_ = false;
        return v;
    }

    friend bool operator==(const AsyncValue &a, const AsyncValue &b)
    {
        return a.loading_ == b.loading_ && a.reloading_ == b.reloading_ && a.error_ == b.error_
            && (a.value_ == b.value_ || (a.value_ && b.value_ && *a.value_ == *b.value_));
    }

private:
    std::shared_ptr<const T> value_;
    std::exception_ptr error_;
    bool loading_ = true;
    bool reloading_ = false;
};

} // namespace toolkit
