#pragma once
// A list of listeners, called in the order they were added. Invoke works on a snapshot,
// so a listener may add or remove listeners (even all of them) while the event runs:
// the current invocation still reaches everything that was listening when it began.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int Count() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& e : snapshot)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
