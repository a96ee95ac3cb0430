#pragma once

#include <functional>
#include <utility>

// Gives back what a function took (the browser's controls, a busy flag, a
// hold) once, whichever way the function leaves: at the latest when the
// scope ends. `now()` gives it back early, where the user must find the
// interface free before what comes next (a "Done!" notice, a player that
// starts); `handOver()` leaves it to whoever carries the work on (an answer
// still to come, a job that gives it back when it ends).
class GiveBack
{
public:
    explicit GiveBack(std::function<void()> giveBack) : m_giveBack(std::move(giveBack)) {}
    ~GiveBack() { now(); }

    GiveBack(const GiveBack &) = delete;
    GiveBack &operator=(const GiveBack &) = delete;

    void now()
    {
        if (!m_giveBack)
            return;
        const std::function<void()> giveBack = std::exchange(m_giveBack, nullptr);
        giveBack();
    }

    void handOver() { m_giveBack = nullptr; }

private:
    std::function<void()> m_giveBack;
};
