/* Applies a table of settings to a settings file with the Windows profile service:
   checker.exe FILE TABLE, where each line of TABLE is "section<TAB>key<TAB>value". */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
  char line[1024];
  FILE* table;
  if (argc != 3 || !(table = fopen(argv[2], "r"))) return 2;
  while (fgets(line, sizeof line, table)) {
    char* key;
    char* value;
    line[strcspn(line, "\r\n")] = 0;
    key = strchr(line, '\t');
    if (!key) continue;
    *key++ = 0;
    value = strchr(key, '\t');
    if (!value) continue;
    *value++ = 0;
    if (!WritePrivateProfileStringA(line, key, value, argv[1])) return 1;
  }
  fclose(table);
  return 0;
}
