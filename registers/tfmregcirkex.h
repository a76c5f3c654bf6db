#pragma once
// One circulation row of a person: which of the journal's lists the person
// is on, the mark and the position, in AktuellRad. Created once and only shown.

#include "registers/tfmraddialog.h"

class TfmRegCirkEx : public TfmRadDialog {
    Q_OBJECT
public:
    explicit TfmRegCirkEx(QWidget *parent = nullptr);
    ~TfmRegCirkEx() override;

protected:
    QStringList Varden() const override;
    bool Felaktigt(int tag, const QString &text) const override;
    int Lagra(const QStringList &texter) override;
};

// The dialog made at start-up; null until then.
extern TfmRegCirkEx *fmRegCirkEx;
