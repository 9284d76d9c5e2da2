#pragma once

// Internal: the shapes of provider descriptors. A descriptor is an immutable identity (a shared
// definition holding the builder and the lifetime); copies share it. All state is in containers.

#include "toolkit/providers/detail/container_core.h"
#include "toolkit/providers/lifetime.h"

#include <concepts>
#include <memory>

namespace toolkit::detail {

template <class T> class AsyncEntryBase;

template <class E> struct Def final : DefBase {
    Def(typename E::Builder builder, Lifetime lifetime)
        : DefBase(lifetime)
        , builder(std::move(builder))
    { }
    const typename E::Builder builder;
};

// A provider without key: the descriptor is itself what is watched.
template <class E> class Single {
public:
    using Entry = E;
    using State = typename E::State;
    using Key = NoKey;

    const std::shared_ptr<const Def<E>> &def() const { return def_; }
    NoKey key() const { return {}; }

protected:
    Single(typename E::Builder builder, Lifetime lifetime)
        : def_(std::make_shared<const Def<E>>(std::move(builder), lifetime))
    { }

private:
    std::shared_ptr<const Def<E>> def_;
};

// One key of a family.
template <class E> class Member {
public:
    using Entry = E;
    using State = typename E::State;
    using Key = typename E::Key;

    Member(std::shared_ptr<const Def<E>> def, Key key)
        : def_(std::move(def))
        , key_(std::move(key))
    { }
    const std::shared_ptr<const Def<E>> &def() const { return def_; }
    const Key &key() const { return key_; }

private:
    std::shared_ptr<const Def<E>> def_;
    Key key_;
};

// A family: call it with a key to get the provider of that key.
template <class E> class FamilyOf {
public:
    using Entry = E;
    using Key = typename E::Key;
    static constexpr bool isFamily = true;

    Member<E> operator()(Key key) const { return Member<E>(def_, std::move(key)); }
    const std::shared_ptr<const Def<E>> &def() const { return def_; }

protected:
    FamilyOf(typename E::Builder builder, Lifetime lifetime)
        : def_(std::make_shared<const Def<E>>(std::move(builder), lifetime))
    { }

private:
    std::shared_ptr<const Def<E>> def_;
};

} // namespace toolkit::detail

namespace toolkit {

// Something that can be read or watched: a provider, or a family called with a key.
template <class W>
concept Watchable = requires(const W &w)
{
    typename W::Entry;
    typename W::State;
    w.def();
    w.key();
};

// A whole family (for invalidating every key, or overriding the builder of every key).
template <class F>
concept FamilyDescriptor = F::isFamily;

// Providers whose state is an AsyncValue (asynchronous providers and notifiers, and their keys).
template <class W>
concept AsyncWatchable = Watchable<W> && requires
{
    typename W::Entry::Value;
} && std::derived_from<typename W::Entry, detail::AsyncEntryBase<typename W::Entry::Value>>;

// Providers that have a notifier object.
template <class W>
concept NotifierWatchable = Watchable<W> && requires
{
    typename W::Entry::Notifier;
};

} // namespace toolkit
