#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/Export.h"

int main(int argc, char** argv) {
    // An export needs neither a window nor a display: decided before Qt starts.
    if (ExportAsked(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc)))
        return RunExport(argc, argv);
    return RunProgram(argc, argv);
}
