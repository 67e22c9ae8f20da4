/*
 * Answers requests for the date or time from one shared clock, made as the system clock at first
 * use or after a reset to nullptr. The date and the time are both cut from currentDateTime().
 */
#include "platform/clock.h"

#include <cstdlib>
#include <ctime>

namespace qor {

namespace {

class SystemClock : public Clock {
protected:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

std::shared_ptr<Clock> &instance()
{
    static std::shared_ptr<Clock> clock;
    return clock;
}

} // namespace

QDateTime Clock::currentDateTime()
{
    auto &clock = instance();
    if (!clock)
        clock = std::make_shared<SystemClock>();
    return clock->now();
}

QDate Clock::currentDate()
{
    return currentDateTime().date();
}

QTime Clock::currentTime()
{
    return currentDateTime().time();
}

void Clock::setInstance(std::shared_ptr<Clock> clock)
{
    instance() = std::move(clock);
}

void pinSystemTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", ":/etc/localtime");
    // Makes the C library take over the TZ value just set.
    tzset();
}

} // namespace qor
