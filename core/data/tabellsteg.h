#pragma once
// Small helpers of the steps that change rows in several tables at once
// (cascades, link rows).

#include "core/data/dbanrop.h"

#include <QString>
#include <exception>
#include <functional>

// Opens a table for the life of the object when it was closed.
class OppenTabell {
public:
    explicit OppenTabell(int tabell) : m_tabell(tabell), m_oppnad(OppnaOmStangd(tabell)) {}
    ~OppenTabell() { StangOmOppnad(m_tabell, m_oppnad); }
    OppenTabell(const OppenTabell &) = delete;
    OppenTabell &operator=(const OppenTabell &) = delete;

private:
    int m_tabell;
    bool m_oppnad;
};

// Runs every step; the first engine error is thrown once all have run, so
// one failing table does not leave the others unchanged.
class AllaSteg {
public:
    void operator()(const std::function<void()> &gor);
    ~AllaSteg() noexcept(false);

private:
    std::exception_ptr m_fel;
};

// The row's primary key as a key search takes it.
QString Primarnyckel(int tabell, const TPost &post);
