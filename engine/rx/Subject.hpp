#pragma once
// A plain event stream. Notification is synchronous and survives re-entrancy: a value sent
// while a notification is under way is queued and delivered, in order, once every subscriber
// has seen the earlier one. Subscribers may subscribe or unsubscribe anyone meanwhile.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Disposable.hpp"
#include "engine/rx/RingQueue.hpp"

namespace engine {

struct Unit {
    bool operator==(const Unit&) const = default;
};

template <class T>
class Subject {
public:
    using Observer = std::function<void(const T&)>;

    Subject() : state_(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    Disposable Subscribe(Observer fn) {
        auto entry = std::make_shared<Entry>();
        entry->fn = std::move(fn);
        state_->entries.push_back(entry);
        std::weak_ptr<State> weak = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Disposable([weak, weakEntry] {
            auto st = weak.lock();
            auto e = weakEntry.lock();
            if (!st || !e) return;
            e->active = false;
            if (st->depth == 0) st->Compact();
        });
    }

    void OnNext(const T& value) {
        State& st = *state_;
        if (st.depth > 0) {
            st.pending.push_back(value);
            return;
        }
        auto keepAlive = state_;  // a subscriber may destroy the owner of this subject
        ++st.depth;
        struct Guard {
            State& s;
            ~Guard() {
                --s.depth;
                if (s.depth == 0) s.Compact();
            }
        } guard{st};
        // The value goes out at once (a copy: a subscriber may change what `value` refers to); only
        // values sent meanwhile wait in the queue.
        const T first = value;
        Deliver(st, first);
        while (!st.pending.empty()) {
            T current = std::move(st.pending.front());
            st.pending.pop_front();
            Deliver(st, current);
        }
    }

    int ObserverCount() const {
        int n = 0;
        for (auto& e : state_->entries) n += e->active ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        Observer fn;
        bool active = true;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        RingQueue<T> pending;  // keeps its buffer: sending allocates nothing once warm
        int depth = 0;
        void Compact() {
            std::erase_if(entries, [](const auto& e) { return !e->active; });
        }
    };
    static void Deliver(State& st, const T& value) {
        // Subscribers added during this delivery first hear the next value.
        const size_t n = st.entries.size();
        for (size_t i = 0; i < n && i < st.entries.size(); ++i) {
            std::shared_ptr<Entry> e = st.entries[i];
            if (e->active) e->fn(value);
        }
    }
    std::shared_ptr<State> state_;
};

}  // namespace engine
