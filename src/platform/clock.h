#pragma once
// The one clock of the program: every place that reads the current date or
// time asks here, so that a test can set the time (race day, a week number,
// the year of a table) and see what the program does then.

#include <QDateTime>

#include <memory>

namespace qor {

class Clock {
public:
    virtual ~Clock() = default;

    static QDateTime currentDateTime();
    static QDate currentDate();
    static QTime currentTime();

    // Installs a clock (tests); nullptr restores the system clock.
    static void setInstance(std::shared_ptr<Clock> clock);

protected:
    virtual QDateTime now() const = 0;
};

// Pins the system time zone for the rest of the run. Without TZ in the
// environment the C library looks at /etc/localtime again for every local
// date and time it converts (a stat, and a read when it changed), which is a
// large part of reading or writing a race file of tens of thousands of
// pigeons. TZ=":/etc/localtime" names the same zone and lets it keep what it
// read. A TZ the user set is left as it is. Call before the first local time.
void pinSystemTimeZone();

// A clock that shows a set time until it is set or advanced again (tests).
class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime &tijd) : m_tijd(tijd) {}
    void set(const QDateTime &tijd) { m_tijd = tijd; }
    void advanceSecs(qint64 secs) { m_tijd = m_tijd.addSecs(secs); }

protected:
    QDateTime now() const override { return m_tijd; }

private:
    QDateTime m_tijd;
};

} // namespace qor
