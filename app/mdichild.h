#pragma once
// A plain text window inside the frame (Ctrl+N, Ctrl+O); its frame window
// frees it when it is closed.

#include <QWidget>

class QPlainTextEdit;

class TMDIChild : public QWidget {
    Q_OBJECT
public:
    explicit TMDIChild(const QString &rubrik, QWidget *parent = nullptr);
    void LasFil(const QString &fil);

    QPlainTextEdit *Memo1;
};
