#pragma once
// An observable value: holds a value and notifies subscribers synchronously, only when an
// assignment changes it. Subscribe delivers the current value at once; SubscribeChanges skips it.
// A value assigned during a notification is delivered after the current one reaches everyone,
// so every subscriber sees the changes in order and ends on the final value.
#include <optional>
#include <string>
#include <type_traits>

#include "engine/automation/ValueTrace.hpp"
#include "engine/rx/Subject.hpp"

namespace engine {

template <class T>
class ReactiveProperty {
public:
    using Observer = std::function<void(const T&)>;

    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial) : value_(std::move(initial)) {}

    const T& Value() const { return value_; }
    void SetValue(T v) {
        if (v == value_) return;
        value_ = std::move(v);
        if (!traceName_.empty() && ValueTrace::Active()) ValueTrace::Emit(traceName_, value_);
        changes_.OnNext(value_);
    }
    ReactiveProperty& operator=(T v) {
        SetValue(std::move(v));
        return *this;
    }

    Disposable Subscribe(Observer fn) {
        Observer copy = fn;
        Disposable d = changes_.Subscribe(std::move(fn));
        copy(value_);
        return d;
    }
    Disposable SubscribeChanges(Observer fn) { return changes_.Subscribe(std::move(fn)); }
    int ObserverCount() const { return changes_.ObserverCount(); }

    // Every change of a named value goes to the trace as a `value` event.
    void SetTraceName(std::string name) { traceName_ = std::move(name); }

private:
    T value_{};
    Subject<T> changes_;
    std::string traceName_;
};

using BoolReactiveProperty = ReactiveProperty<bool>;
using LongReactiveProperty = ReactiveProperty<long long>;
using StringReactiveProperty = ReactiveProperty<std::optional<std::string>>;

}  // namespace engine
