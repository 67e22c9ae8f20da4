#pragma once
// A mail message as a mailbox hands it over (RFC 5322 with MIME), taken apart
// into what the program reads of it: the sender, the subject, the plain text
// and the attached files. The message is outside input: nesting, part counts
// and sizes are bounded, and an attachment's name is given as the message
// states it (decoded), never trusted as a path: callers check it before it
// names a file.

#include <QByteArray>
#include <QList>
#include <QString>

namespace qor::mailbox {

struct Attachment {
    QString name;       // the file name the message gives, decoded
    QByteArray data;    // the decoded content
};

struct Message {
    QString from;       // the bare address of "From", lower case
    QString subject;    // decoded
    QString date;       // the "Date" header as it stands
    QString text;       // the first plain-text part that is no attachment
    QList<Attachment> attachments;
};

Message parseMessage(const QByteArray &raw);

// RFC 2047 encoded words ("=?UTF-8?B?...?=") in a header value decoded.
QString decodeHeader(const QByteArray &value);

} // namespace qor::mailbox
