#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// Tells whoever listens that something changed. Listeners are called in the order they
// connected; one disconnected by an earlier listener of the same notice is not called (its
// window may be gone), one connected meanwhile hears the next notice.
class ChangeSignal {
public:
    using Connection = int;

    Connection connect(std::function<void()> listener) {
        m_listeners.push_back({++m_lastId, std::move(listener)});
        return m_lastId;
    }
    void disconnect(Connection connection) {
        std::erase_if(m_listeners, [connection](const Listener& l) { return l.id == connection; });
    }
    void notify() const {
        std::vector<Connection> ids;
        for (const Listener& l : m_listeners) ids.push_back(l.id);
        for (Connection id : ids) {
            const auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                                         [id](const Listener& l) { return l.id == id; });
            if (it == m_listeners.end()) continue;
            const std::function<void()> call = it->call;  // it may disconnect itself
            call();
        }
    }

private:
    struct Listener {
        Connection id;
        std::function<void()> call;
    };
    std::vector<Listener> m_listeners;
    Connection m_lastId = 0;
};
