#pragma once
// A first-in first-out queue on one circular buffer that only grows: once it has held its
// working number of items, pushing and popping allocate nothing (a deque takes and frees a block
// every few hundred bytes that pass through it). Index 0 is the front.
#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

template <class T>
class RingQueue {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }

    T& front() { return slots_[head_]; }
    const T& front() const { return slots_[head_]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }
    T& operator[](std::size_t i) { return slots_[Wrap(head_ + i)]; }
    const T& operator[](std::size_t i) const { return slots_[Wrap(head_ + i)]; }

    void push_back(T value) {
        if (size_ == capacity_) Grow();
        slots_[Wrap(head_ + size_)] = std::move(value);
        ++size_;
    }

    void pop_front() {
        slots_[head_] = T{};  // let go of what the item holds now, not when the slot is reused
        head_ = Wrap(head_ + 1);
        --size_;
    }

    void clear() {
        while (!empty()) pop_front();
        head_ = 0;
    }

    void reserve(std::size_t n) {
        if (n > capacity_) Rebuild(n);
    }

private:
    std::size_t Wrap(std::size_t i) const { return i >= capacity_ ? i - capacity_ : i; }
    void Grow() { Rebuild(capacity_ == 0 ? 8 : capacity_ * 2); }
    void Rebuild(std::size_t n) {
        auto next = std::make_unique<T[]>(n);
        for (std::size_t i = 0; i < size_; ++i) next[i] = std::move((*this)[i]);
        slots_ = std::move(next);
        capacity_ = n;
        head_ = 0;
    }

    std::unique_ptr<T[]> slots_;
    std::size_t capacity_ = 0;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace engine
