#pragma once
// Typing a date or time into a date-time box as it is shown: "15-05-2024
// 08:30:00". Qt's box moves to the next part on its own once a part is full,
// and then takes the separator typed after it as a second move, so the hour
// of "08:30" lands in the minutes and the time comes out wrong without a
// word. This helper eats the separators that follow such a move, and makes
// select-all start the typing at the first part.
//
// A box shows no milliseconds, so it holds none either: a value set or typed
// keeps the second shown and drops the rest (two boxes started from two reads
// of the clock would otherwise differ by what nobody sees).

#include <QObject>

class QDateTimeEdit;

namespace qor {

class Tijdtoetsen : public QObject {
    Q_OBJECT
public:
    explicit Tijdtoetsen(QDateTimeEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDateTimeEdit *m_box;
    bool m_doorgeschoven = false;   // the last key moved the box to its next part
    bool m_bezig = false;           // passing an event on to the box itself
};

// Shorthand: makes `box` take typed dates and times as shown; lives as long as the box.
void tijdtoetsenKoppelen(QDateTimeEdit *box);

} // namespace qor
