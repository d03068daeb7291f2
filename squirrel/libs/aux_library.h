#pragma once
// The aux library: the standard handlers for compile and runtime errors, and call-stack printing.
// Both handlers write through the machine's print function:
//   a compile error as   "SOURCE line = (L) column = (C) : error MESSAGE\n";
//   a runtime error as   "\nAN ERROR HAS OCCURED [MESSAGE]\n", then the call stack ("\nCALLSTACK\n",
//   one "*FUNCTION [NAME()] SOURCE line [L]\n" per frame, innermost first) and "\nLOCALS\n" with
//   "[NAME] VALUE\n" for the locals of every frame.

#include "squirrel/squirrel.h"

namespace squirrel::libs {

void setErrorHandlers(VirtualMachine& machine);
// Prints the call stack and the locals of the running thread.
void printCallStack(VirtualMachine& machine);

}  // namespace squirrel::libs
