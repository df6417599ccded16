// dumpResources: writes every embedded resource to a folder for inspection.
//
//   dravonteks --dump-resources out/
//
// Writes DIR/<id>.bin for every resource and, for every catalogue image,
// also DIR/<catalogue name> (e.g. out/GRASS.BMP); prints one summary line.
// Returns the process exit code (0 on success).
#pragma once

int dumpResources(const char* dir);
