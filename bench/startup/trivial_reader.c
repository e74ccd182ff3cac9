/* The yardstick for the start-up cost of the programs: a trivial program that reads its
   input line by line and prints one line. */
#include <stdio.h>

int main(void) {
    char line[256];
    int lines = 0;
    while (fgets(line, sizeof line, stdin))
        ++lines;
    printf("%d lines read\n", lines);
    return 0;
}
