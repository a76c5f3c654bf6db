#pragma once
// One direct-distribution row of a person: the kind ("DI", "IH", "DB") and
// the number of copies, in AktuellRad. Created once and only shown.

#include "registers/tfmraddialog.h"

class TfmRegDirEx : public TfmRadDialog {
    Q_OBJECT
public:
    explicit TfmRegDirEx(QWidget *parent = nullptr);
    ~TfmRegDirEx() override;

protected:
    QStringList Varden() const override;
    bool Felaktigt(int tag, const QString &text) const override;
    int Lagra(const QStringList &texter) override;
};

// The dialog made at start-up; null until then.
extern TfmRegDirEx *fmRegDirEx;
