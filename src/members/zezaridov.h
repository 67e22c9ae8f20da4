#pragma once
// Sending the pigeons of one member to the Zezaridov race-results service:
// one web request per pigeon with a vaccination date less than 400 days back.
// The service's address is a setting; its access key comes from a key source
// (the desktop keyring in the program, a fixed text in tests) and is never
// logged or shown. The service's HTTP status decides whether a pigeon counts
// as sent.

#include "platform/http.h"
#include "platform/clock.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace qor::zezaridov {

// The key the service gave out with the program; used when the keyring holds none.
inline constexpr char kStandaardSleutel[] = "QWPL284ZTR391MXCVB";
// Where the interface address is kept: [Communicatie] "Zezaridov adres".
inline constexpr char kSectie[] = "Communicatie";
inline constexpr char kAdresSleutel[] = "Zezaridov adres";

// The cells of one row of the register's pigeon table that are sent.
struct Duif {
    QString lid;        // "Lid"
    QString land;       // "Land"
    QString jaar;       // "Jaar"
    QString ring;       // "Ringnummer"
    QString datum;      // "Datum-vaccin" as the table shows it
    QString chip;       // "Chipring"
    QString geslacht;   // "M/V"
};

// An access key as the service gives them out: 18 upper-case letters and digits.
bool geldigeSleutel(const QString &sleutel);

// "NL-24-7012345".
QString ringnr(const Duif &d);
// True when the date cell holds a valid date and `vandaag` lies less than 400
// days after it (a date in the future qualifies too).
bool entdatumGeldig(const QString &datum, const QDate &vandaag = Clock::currentDate());
// The query parameters in the service's order.
QList<QPair<QString, QString>> parameters(const Duif &d, const QString &sleutel);
// The request address; invalid when the interface address is not http(s).
QUrl verzoekadres(const QString &interfaceadres, const Duif &d, const QString &sleutel);

// The interface address from the settings file ("" when not set).
QString interfaceadres();

// Where the access key comes from. Without a source, or when the source has
// none, the key is kStandaardSleutel.
// The source is the members layer's hook `zezaridovSleutel`.
using SleutelBron = std::function<QString()>;
bool heeftSleutelBron();
QString toegangssleutel();

// Time-outs of the requests (tests shorten them).
http::Opties &verzendopties();

// Sends one pigeon (blocking; call it off the window's thread).
http::Antwoord verstuur(const QString &interfaceadres, const Duif &d, const QString &sleutel,
                        const http::Opties &opties = http::Opties());

} // namespace qor::zezaridov
