#pragma once
// Weak handles: a Ref reads as null once its target has been destroyed (at the end of the frame
// in which Destroy was asked for), so code never holds a dangling pointer across modules.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Check.hpp"

namespace engine {

struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { token_->alive = false; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    bool Alive() const { return token_->alive; }

protected:
    void MarkDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = p->Token();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    // Reaching through a handle whose object was destroyed is a fault (the call would crash anyway).
    T* operator->() const {
        T* p = Get();
        ENGINE_CHECK(p, "a Ref to a destroyed (or no) object was reached through");
        return p;
    }
    T& operator*() const {
        T* p = Get();
        ENGINE_CHECK(p, "a Ref to a destroyed (or no) object was dereferenced");
        return *p;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
