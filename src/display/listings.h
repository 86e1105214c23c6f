#pragma once
// The printed listings of the input data as the loading chain left it in memory: the tables of
// classes and of instructors, the hours assignment, the couplings and the optional subjects.
// Each prints one document and ends it.

#include "data/school_data.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace kv {

void printClassesTable(const SchoolData& data, Printer& printer);
void printInstructorsTable(const SchoolData& data, Printer& printer);
void printHoursAssignment(const SchoolData& data, Printer& printer);
void printCouplingsTable(const SchoolData& data, Printer& printer);
void printOptionalSubjectsTable(const SchoolData& data, Printer& printer);

// The "Press Enter" box every listing window waits on once its document is ended.
void waitForEnter(Screen& screen);

}  // namespace kv
