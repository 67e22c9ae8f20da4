/*
 * Hashes the Windows-1252 bytes, not UTF-16 or UTF-8, so "é" counts as one byte.
 */
#include "core/md5.h"

#include "platform/codec.h"

#include <QCryptographicHash>

QString clsMD5::CalculateMD5(const QString &message) const
{
    const QByteArray bytes = qor::codec::toCp1252(message);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
