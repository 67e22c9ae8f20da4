#pragma once
// The print stream of a Tipes device: the characters it sends to a serial
// printer, turned into printed lines (printer mode) or a collected text
// (screen mode). One character at a time, in the order they arrive.

#include <QString>
#include <QStringList>

namespace qor::clocks {

class Tipesprintstroom {
public:
    explicit Tipesprintstroom(bool scherm = false) : m_scherm(scherm) {}

    // What one character asks of the window.
    struct Stap {
        bool xon = false;          // answer with XON (the device asks if we listen)
        bool regel = false;        // printer mode: print `tekst` as one line
        bool pagina = false;       // printer mode: end the page (the document)
        bool scherm = false;       // screen mode: show `tekst` (the whole collection)
        QString tekst;
    };
    Stap teken(char c);

    void setScherm(bool scherm) { m_scherm = scherm; }
    bool scherm() const { return m_scherm; }
    // Empties the collection ("Wissen").
    void wissen() { m_buffer.clear(); }
    QString buffer() const { return m_buffer; }

private:
    bool m_scherm;
    QString m_buffer;
};

} // namespace qor::clocks
