// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct PeriodOutlook;

// The period's outlook in plain sentences, as the outlook window shows them and
// the status bar's tool tip repeats them, in the language of the texts given.
struct OutlookSentences {
    QString period;  // its days and what is left of them
    QString used;    // what was used, of which package
    QString left;    // what is left a day, or by how much the package is over; empty without one
    QString pace;    // the average so far and where it leads, or that it is too early
    QString verdict; // whether the package will do; empty without a package or a pace

    // `text` gives the sentence of that name ("Période", "Utilisé", …) with
    // its places for the figures (%1, %2, …).
    static OutlookSentences of(const PeriodOutlook &outlook, const std::function<QString(const QString &)> &text);
    // The same of an outlook of bytes against the data package, to be shown
    // beside the time's: no period sentence (the time's says it) and no pace
    // before there is one. Amounts are in the decimal units "Unités" names,
    // byte first and separated by blanks, with the decimal mark "Décimale";
    // what was used is said by "DonnéesUtilisé" and "DonnéesSansForfait".
    static OutlookSentences ofData(const PeriodOutlook &outlook, const std::function<QString(const QString &)> &text);
    // The sentences that say something, in order.
    QStringList lines() const;
};
