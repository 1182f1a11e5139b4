// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/StartupEntry.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// An XDG autostart entry: $XDG_CONFIG_HOME/autostart/dialmeter.desktop.
class XdgAutostartEntry final : public StartupEntry {
public:
    // The Exec value comes back as written, still quoted and escaped as execArgument made it. A
    // missing or unreadable entry gives nullopt, while a file with no Exec line gives an empty
    // string.
    std::optional<std::string> read() override
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return std::nullopt;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.startsWith(QLatin1String("Exec=")))
                return line.mid(5).toStdString();
        }
        return std::string();
    }

    bool write(const std::string &program, std::string *error) override
    {
        const QString file = path();
        // The autostart folder may not exist yet. Its parents are created too.
        if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
            *error = "cannot create " + QFileInfo(file).absolutePath().toStdString();
            return false;
        }
        // QSaveFile writes to a temporary file and replaces the entry only on commit(), so a
        // failed write leaves any earlier entry whole.
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
            *error = out.errorString().toStdString();
            return false;
        }
        const QByteArray text = QStringLiteral("[Desktop Entry]\n"
                                               "Type=Application\n"
                                               "Name=Dialmeter\n"
                                               "Comment=Meters dial-up connection time\n"
                                               "Exec=%1\n"
                                               "Icon=dialmeter\n"
                                               "Terminal=false\n"
                                               "X-GNOME-Autostart-enabled=true\n")
                                    .arg(execArgument(QString::fromStdString(program)))
                                    .toUtf8();
        out.write(text);
        if (!out.commit()) {
            *error = out.errorString().toStdString();
            return false;
        }
        return true;
    }

    // A failed removal, for example when there is no entry, is ignored.
    void remove() override { QFile::remove(path()); }

private:
    static QString path()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/autostart/dialmeter.desktop");
    }

    // The program as one argument of an Exec key: quoted when it holds anything
    // but plain characters, with the quoting escapes, then the escapes of a
    // desktop entry's string values, and "%" doubled (field codes).
    static QString execArgument(const QString &program)
    {
        static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
        QString argument = program;
        // Percent signs are doubled before quoting, so "50%" becomes "50%%" and is not read as a
        // field code.
        argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
        // Quoting happens only when a reserved character appears. For example, "/opt/my
        // app/dialmeter" is wrapped in double quotes because of its space.
        const bool quote = std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
        if (quote) {
            QString quoted;
            for (QChar c : argument) {
                // Inside double quotes, these four characters get a backslash first. For example,
                // a$b becomes "a\$b".
                if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                    quoted += QLatin1Char('\\');
                quoted += c;
            }
            argument = QLatin1Char('"') + quoted + QLatin1Char('"');
        }
        // The value itself is a string: a backslash is written doubled.
        argument.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        // Traced example: a\b needs quoting, becomes "a\\b" after escaping, and every backslash is
        // then doubled, giving "a\\\\b".
        return argument;
    }
};

} // namespace

StartupEntry &platformStartupEntry()
{
    // A single entry is created on the first call and shared by every later caller.
    static XdgAutostartEntry entry;
    return entry;
}
