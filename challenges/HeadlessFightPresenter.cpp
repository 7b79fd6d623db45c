/*
 * Plays the looks of a fight on a simulated clock. Figures and presenter alike turn a timed
 * request into a queue entry through Schedule, and nothing runs until Advance moves the clock. The
 * queue is sorted by time and then by a running number, and each entry names the figure it belongs
 * to, so DestroyFigure can remove that figure's entries.
 */
#include "challenges/HeadlessFightPresenter.h"

#include <algorithm>
#include <utility>

namespace Halvek::Fight {

void HeadlessFigureView::MoveBy(float dx, float seconds, std::function<void()> done)
{
    // The position jumps to its end at once; only the callback waits for the seconds.
    position.x += dx;
    owner_.Schedule(seconds, id_, std::move(done));
}

void HeadlessFigureView::AtkAni(Engine::Vector2 pos, std::function<void(const std::string&)> onEvent,
                                std::function<void()> onComplete)
{
    position = pos;
    ++strikes;
    // Walking 0.3 s, then "Attack" (0.6 s) with its "attack" event 0.3 s in.
    owner_.Schedule(0.6f, id_, [onEvent = std::move(onEvent)]() { onEvent("attack"); });
    owner_.Schedule(0.9f, id_, std::move(onComplete));
}

void HeadlessFigureView::MoveBack(Engine::Vector2 home, std::function<void()> done)
{
    position = home;
    owner_.Schedule(0.5f, id_, std::move(done));
}

void HeadlessFigureView::HurtAni(Engine::Vector2, Engine::Vector2, float shownDamage, bool)
{
    // Nothing is scheduled, since a hit has no callback to wait for, and the position stays as it
    // was.
    hurtNumbers.push_back(shownDamage);
}

void HeadlessFigureView::Fall(bool)
{
    ++falls;
    barFill = 0;
}

void HeadlessFigureView::RefreshHpInfo(int h, int limit, int def)
{
    hp = h;
    hpLimit = limit;
    defence = def;
}

void HeadlessFightPresenter::Schedule(float seconds, std::uint64_t owner, std::function<void()> fn)
{
    // Negative delays count as 0, so an entry never lies before the current time.
    const double time = now_ + std::max(0.0, static_cast<double>(seconds));
    const std::uint64_t seq = seq_++;
    queue_.emplace(std::make_pair(time, seq), Entry{time, seq, owner, std::move(fn)});
}

void HeadlessFightPresenter::CreateFigure(HitCharacter& fighter, std::function<void(HitCharacterView*)> done)
{
    const HitCharacter* key = &fighter;
    Schedule(0, 0, [this, key, done = std::move(done)]() {
        auto view = std::make_unique<HeadlessFigureView>(*this, nextId_++);
        auto* raw = view.get();
        // Stored before done runs, so Figure finds it from inside the callback; raw was taken
        // because the move empties view.
        figures_[key] = std::move(view);
        ++made_;
        done(raw);
    });
}

void HeadlessFightPresenter::DestroyFigure(HitCharacter& fighter)
{
    const auto it = figures_.find(&fighter);
    if (it == figures_.end()) {
        return;
    }
    // The id is read while the figure still exists, as the queue is searched by id and not by
    // fighter.
    const std::uint64_t id = it->second->Id();
    for (auto q = queue_.begin(); q != queue_.end();) {
        q = q->second.owner == id ? queue_.erase(q) : std::next(q);
    }
    figures_.erase(it);
}

void HeadlessFightPresenter::Wait(float seconds, std::function<void()> done)
{
    Schedule(seconds, 0, std::move(done));
}

void HeadlessFightPresenter::ShowResult(FightEndState state, std::function<void()> done)
{
    results_.push_back(state);
    // Same length as the tip on the real screen.
    Schedule(0.2f, 0, std::move(done));
}

void HeadlessFightPresenter::Advance(float dt)
{
    const double until = now_ + std::max(0.0, static_cast<double>(dt));
    while (!queue_.empty() && queue_.begin()->second.time <= until) {
        // Taken out of the queue before it runs, so the callback is free to schedule more or
        // destroy its own figure.
        auto node = queue_.extract(queue_.begin());
        // The clock stands at the entry's own time while it runs. In Advance(1), a callback at 0.4
        // that schedules 0.5 more is served at 0.9 in the same call. One that keeps rescheduling
        // itself with 0 would never let the loop end.
        now_ = node.mapped().time;
        auto fn = std::move(node.mapped().fn);
        if (fn) fn();
    }
    now_ = until;
}

HeadlessFigureView* HeadlessFightPresenter::Figure(const HitCharacter& fighter) const
{
    const auto it = figures_.find(&fighter);
    return it != figures_.end() ? it->second.get() : nullptr;
}

} // namespace Halvek::Fight
