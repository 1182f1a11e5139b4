// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "console/ConsoleServices.h"
#include "outlook/ThresholdWarnings.h"

#include <QObject>
#include <QString>
#include <QTranslator>

class ConsoleCore;
class Meter;

// The meter's run, from the load to the end: places the console and loads the
// meter, applies the stored language and options to every window, keeps the
// launch at log-on in line with its option, gives the early warnings, and
// saves the state at the end.
class MeterController {
public:
    MeterController(ConsoleServices services, Meter &meter, ConsoleCore &console);

    // Places or hides the console, loads the meter, applies the options and
    // shows whether the package is exceeded.
    void load(qint64 screenRightTwips);

    // Applies the stored language and options to the windows and has the meter
    // read its options again; run at load and after the Options dialog is
    // confirmed.
    void applyLanguageAndOptions();

    // Saves the hidden state and the counters; may run any number of times (a
    // desktop log-out that is cancelled saves without ending the program).
    void saveState();
    // The end of the program: saves the state and, when a connection is up,
    // closes it in the journal. Runs its work once, however many ways the
    // program is asked to stop.
    void shutdown();

    ThresholdWarnings &warnings() { return warnings_; }

private:
    // The toolkit's own texts (the standard buttons of a question) in the
    // language in force.
    void applyToolkitTexts();

    ConsoleServices s_;
    Meter &meter_;
    ConsoleCore &console_;
    ThresholdWarnings warnings_;
    bool loaded_ = false;
    bool shutdownDone_ = false;
    QTranslator toolkitTexts_;
    QString toolkitLocale_;
    // The meter's news is heard while this lives: it goes first.
    QObject listening_;
};
