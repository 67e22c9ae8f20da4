#include "clocks/tipesprint.h"

namespace qor::clocks {

Tipesprintstroom::Stap Tipesprintstroom::teken(char c)
{
    Stap s;
    const uchar code = uchar(c);
    if (c == '@') {
        s.xon = true;
        return s;
    }
    if (code == 27)   // ESC starts the device's printer commands: not printed
        return s;
    if (code > 9)
        m_buffer += QChar::fromLatin1(c);
    if (code == 12 && !m_scherm) {
        s.pagina = true;
        m_buffer.clear();
    }
    if (code == 13) {
        if (m_scherm) {
            s.scherm = true;
            s.tekst = m_buffer;
        } else {
            QString regel = m_buffer;
            const qsizetype cr = regel.lastIndexOf(QLatin1Char('\r'));
            if (cr >= 0)
                regel.remove(cr, 1);
            if (regel.endsWith(QLatin1Char('\n')))
                regel.chop(1);
            // The LF that ended the previous line arrives at the start of this one.
            for (int i = 0; i < 2 && regel.startsWith(QLatin1Char('\n')); ++i)
                regel.remove(0, 1);
            s.regel = true;
            s.tekst = regel;
            m_buffer.clear();
        }
    }
    return s;
}

} // namespace qor::clocks
