#pragma once
// Who is told of one kind of change: a list of observers that the one who makes the change tells.
// The list owns none of them; an observer leaves it before it goes (TObservation does both).
#include <algorithm>
#include <vector>

namespace core {

template <class TObserver> class TObservers {
public:
    TObservers() = default;
    TObservers(const TObservers &) = delete;
    TObservers &operator=(const TObservers &) = delete;

    void Add(TObserver *observer) {
        if (observer && std::find(m_list.begin(), m_list.end(), observer) == m_list.end())
            m_list.push_back(observer);
    }
    void Remove(TObserver *observer) { std::erase(m_list, observer); }
    bool Has(const TObserver *observer) const {
        return std::find(m_list.begin(), m_list.end(), observer) != m_list.end();
    }
    size_t Size() const { return m_list.size(); }

    // Tells each observer in the order they came; one that leaves meanwhile (or is added) is not
    // told this time.
    template <class TTell> void Notify(TTell &&tell) const {
        const std::vector<TObserver *> now = m_list;
        for (TObserver *o : now)
            if (Has(o))
                tell(*o);
    }

private:
    std::vector<TObserver *> m_list;
};

// An observer's place in a list for as long as this lives.
template <class TObserver> class TObservation {
public:
    TObservation(TObservers<TObserver> &list, TObserver *observer) : m_list(list), m_observer(observer) {
        m_list.Add(m_observer);
    }
    ~TObservation() { m_list.Remove(m_observer); }
    TObservation(const TObservation &) = delete;
    TObservation &operator=(const TObservation &) = delete;

private:
    TObservers<TObserver> &m_list;
    TObserver *m_observer;
};

} // namespace core
