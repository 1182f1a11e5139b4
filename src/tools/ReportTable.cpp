// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTable.h"

#include "InertText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString cellText(const QJsonValue &cell)
{
    // QJsonValue holds numbers as doubles; toInteger writes them whole, e.g. 3600000 rather than
    // 3.6e+06.
    if (cell.isDouble())
        return QString::number(cell.toInteger());
    return cell.toString();
}

QString csvField(const QString &cell)
{
    // The spreadsheet guard runs before quoting, so a leading quote it adds ends up inside the
    // quoted field.
    const QString text = inerttext::forSpreadsheet(cell);
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // For example, a,"b" becomes "a,""b""".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString ReportTable::text() const
{
    // A line break in a cell (a hand-edited name) would break the columns.
    const auto shown = [](const QJsonValue &cell) {
        return cell.isNull() ? QStringLiteral("-") : inerttext::forTerminal(cellText(cell));
    };
    // Each column's width, and whether it holds numbers (set to the right).
    QList<qsizetype> widths;
    // Widths start at the header's length, and a column counts as numeric once any row holds a
    // number in it.
    QList<bool> numbers;
    for (const QString &column : columns) {
        widths << column.size();
        numbers << false;
    }
    for (const auto &row : rows) {
        // Cells beyond the number of columns are neither measured nor printed.
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c) {
            widths[c] = qMax(widths[c], shown(row.at(c)).size());
            numbers[c] = numbers[c] || row.at(c).isDouble();
        }
    }
    const auto line = [&](const QStringList &cells) {
        QString text;
        for (qsizetype c = 0; c < cells.size() && c < widths.size(); ++c) {
            if (c > 0)
                text += QStringLiteral("  ");
            text += numbers.at(c) ? cells.at(c).rightJustified(widths.at(c)) : cells.at(c).leftJustified(widths.at(c));
        }
        // Drops the padding the last column would otherwise leave at the end of each line.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text + QLatin1Char('\n');
    };
    QString text = line(columns);
    for (const auto &row : rows) {
        QStringList cells;
        for (const QJsonValue &cell : row)
            cells << shown(cell);
        text += line(cells);
    }
    return text;
}

QString ReportTable::csv() const
{
    QStringList fields;
    for (const QString &column : columns)
        fields << csvField(column);
    QString text = fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const auto &row : rows) {
        fields.clear();
        for (const QJsonValue &cell : row)
            fields << (cell.isDouble() ? cellText(cell) : csvField(cellText(cell)));
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text;
}

QByteArray ReportTable::json() const
{
    QJsonArray array;
    for (const auto &row : rows) {
        QJsonObject object;
        // Cells past the last column are dropped, and a short row simply lacks the keys it has no
        // cells for.
        for (qsizetype c = 0; c < row.size() && c < columns.size(); ++c)
            object.insert(columns.at(c), row.at(c));
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
