#include "app/CommandLine.h"

int main(int argc, char** argv) { return duskmere::app::Run(argc, argv); }
