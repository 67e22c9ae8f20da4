#include "clocks/port.h"

#include "clocks/koppelingen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QThread>

#include <poll.h>

namespace qor::clocks {

bool PoortInstelling::lees(const QString &tekst, PoortInstelling *uit)
{
    const QStringList delen = tekst.split(QLatin1Char(','));
    if (delen.size() != 4)
        return false;
    bool ok = false;
    PoortInstelling p;
    p.baud = delen[0].trimmed().toInt(&ok);
    if (!ok || p.baud <= 0)
        return false;
    const QString par = delen[1].trimmed().toUpper();
    if (par != QLatin1String("N") && par != QLatin1String("O") && par != QLatin1String("E"))
        return false;
    p.pariteit = par.at(0).toLatin1();
    p.databits = delen[2].trimmed().toInt(&ok);
    if (!ok || p.databits < 5 || p.databits > 8)
        return false;
    p.stopbits = delen[3].trimmed().toInt(&ok);
    if (!ok || (p.stopbits != 1 && p.stopbits != 2))
        return false;
    if (uit)
        *uit = p;
    return true;
}

namespace {

class SeriePoort : public Poort {
public:
    bool open(const QString &apparaat, const PoortInstelling &p) override
    {
        close();
        m_verbroken = false;
        m_poort.setPortName(apparaat);
        if (!m_poort.open(QIODevice::ReadWrite))
            return false;
        const bool ok = m_poort.setBaudRate(p.baud)
            && m_poort.setDataBits(static_cast<QSerialPort::DataBits>(p.databits))
            && m_poort.setParity(p.pariteit == 'O'   ? QSerialPort::OddParity
                                 : p.pariteit == 'E' ? QSerialPort::EvenParity
                                                     : QSerialPort::NoParity)
            && m_poort.setStopBits(p.stopbits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop)
            && m_poort.setFlowControl(p.xonxoff ? QSerialPort::SoftwareControl : QSerialPort::NoFlowControl);
        if (!ok) {
            m_poort.close();
            return false;
        }
        return true;
    }
    void close() override
    {
        if (m_poort.isOpen())
            m_poort.close();
    }
    bool isOpen() const override { return m_poort.isOpen(); }
    int wachtend() override
    {
        if (!m_poort.isOpen())
            return 0;
        // Polled: pull what the driver holds into the port's buffer.
        if (m_poort.bytesAvailable() == 0)
            kijk(0);
        return int(m_poort.bytesAvailable());
    }
    QByteArray lees(int max) override
    {
        if (wachtend() == 0)
            return {};
        return max > 0 ? m_poort.read(max) : m_poort.readAll();
    }
    bool schrijf(const QByteArray &bytes) override
    {
        if (!m_poort.isOpen())
            return false;
        bool ok = m_poort.write(bytes) == bytes.size();
        while (ok && m_poort.bytesToWrite() > 0)
            ok = m_poort.waitForBytesWritten(1000);
        if (!ok)
            kijk(0);   // a line that hung up is seen as gone
        return ok;
    }
    bool wachtOpInvoer(int ms) override
    {
        if (!m_poort.isOpen()) {
            if (ms > 0)
                QThread::msleep(ms);
            return false;
        }
        if (m_poort.bytesAvailable() > 0)
            return true;
        if (m_verbroken) {
            // Gone: nothing will come, and returning at once would make the
            // caller's wait spin.
            if (ms > 0)
                QThread::msleep(ms);
            return false;
        }
        return kijk(ms);
    }

    bool verbroken() const override
    {
        return m_poort.isOpen() && (m_verbroken || m_poort.error() == QSerialPort::ResourceError);
    }

private:
    // Waits at most `ms` for input on the device itself and takes what came
    // into the port's buffer. A line that hung up (an unplugged adapter, the
    // other end of a terminal closed) reads as end of file or raises POLLHUP
    // at once, without data: that is remembered as the port being gone, and
    // never taken for a character that did not come.
    bool kijk(int ms)
    {
        pollfd p{int(m_poort.handle()), POLLIN, 0};
        const int n = ::poll(&p, 1, std::max(ms, 0));
        if (n <= 0)
            return false;
        if (p.revents & POLLIN)
            m_poort.waitForReadyRead(0);
        if (m_poort.bytesAvailable() > 0)
            return true;
        if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) || (p.revents & POLLIN)
            || m_poort.error() == QSerialPort::ResourceError)
            m_verbroken = true;
        return false;
    }

    QSerialPort m_poort;
    bool m_verbroken = false;
};

class SysteemMonoklok : public Monoklok {
public:
    SysteemMonoklok() { m_start.start(); }
    qint64 ms() override { return m_start.elapsed(); }
    void wachtOpInvoer(Poort &poort, int ms) override
    {
        // In short slices, so that the window of the dialogue stays drawn and
        // its Cancel button can be pressed.
        const qint64 einde = m_start.elapsed() + ms;
        do {
            const qint64 rest = einde - m_start.elapsed();
            if (poort.wachtOpInvoer(int(std::clamp<qint64>(rest, 0, 20))))
                break;
            QCoreApplication::processEvents();
        } while (m_start.elapsed() < einde);
    }
    void pauze(int ms) override
    {
        const qint64 einde = m_start.elapsed() + ms;
        while (m_start.elapsed() < einde) {
            QCoreApplication::processEvents();
            QThread::msleep(std::clamp<qint64>(einde - m_start.elapsed(), 0, 10));
        }
    }

private:
    QElapsedTimer m_start;
};

std::shared_ptr<Monoklok> &monoklok()
{
    static std::shared_ptr<Monoklok> klok;
    return klok;
}

} // namespace

std::unique_ptr<Poort> maakSeriePoort()
{
    return std::make_unique<SeriePoort>();
}

QString poortpad(int nummer)
{
    if (const auto &pad = koppelingen().poortpad)
        return pad(nummer);
    const QString n = QString::number(std::max(nummer, 1) - 1);
    for (const char *stam : {"/dev/ttyUSB", "/dev/ttyACM"}) {
        const QString pad = QLatin1String(stam) + n;
        if (QFileInfo::exists(pad))
            return pad;
    }
    return QStringLiteral("/dev/ttyS") + n;
}

Monoklok &Monoklok::huidig()
{
    auto &klok = monoklok();
    if (!klok)
        klok = std::make_shared<SysteemMonoklok>();
    return *klok;
}

void Monoklok::setInstance(std::shared_ptr<Monoklok> klok)
{
    monoklok() = std::move(klok);
}

} // namespace qor::clocks
