// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResourceImage.h"

#include <QFileInfo>
#include <QImageReader>

namespace resourceimage {

QImage image(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    // With detection off, only the reader for the suffix's format is used. A file it cannot read
    // gives a null image, and so a null pixmap and icon.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap pixmap(const QString &path)
{
    return QPixmap::fromImage(image(path));
}

QIcon icon(const QString &path)
{
    return QIcon(pixmap(path));
}

} // namespace resourceimage
