#pragma once

// How every benchmark here reports. The machine is shared and its load changes during a run, so
// each benchmark runs in repetitions that take turns with the others; its figure is the median of
// its repetitions, and a path of the program is set against its floor (raw SQLite doing the same
// reads and writes) by the ratio of their medians, in time on the clock and in processor time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Initializes the library: `repeticiones` repetitions in random turns, unless the command line
// says otherwise (its flags come after these and win).
inline void inicializar(int argc, char** argv, int repeticiones = 5) {
    static std::string repetir;
    repetir = "--benchmark_repetitions=" + std::to_string(repeticiones);
    static char alternar[] = "--benchmark_enable_random_interleaving=true";
    static std::vector<char*> args;
    args = {argv[0], repetir.data(), alternar};
    args.insert(args.end(), argv + 1, argv + argc);
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
}

// Prints each benchmark's median (and how much its repetitions vary) and keeps every
// repetition's time per iteration for the ratios.
class Medianas : public benchmark::ConsoleReporter {
public:
    struct Tiempos {
        double real = 0; // seconds per iteration
        double cpu = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> mostrar;
        for (const Run& r : runs) {
            if (r.error_occurred) {
                mostrar.push_back(r);
                continue;
            }
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                const std::string n = nombre(r);
                real_[n].push_back(r.real_accumulated_time / double(r.iterations));
                cpu_[n].push_back(r.cpu_accumulated_time / double(r.iterations));
                if (r.repetitions <= 1) mostrar.push_back(r);
            } else if (r.aggregate_name == "median" || r.aggregate_name == "cv") {
                mostrar.push_back(r);
            }
        }
        if (!mostrar.empty()) ConsoleReporter::ReportRuns(mostrar);
    }

    // The medians of benchmark `nombre` ("BM_X", or "BM_X/arg" for one with arguments); zero
    // when it did not run.
    Tiempos mediana(const std::string& n) const { return {medianaDe(real_, n), medianaDe(cpu_, n)}; }

    // Prints the ratio of the medians of `programa` to those of `piso`, and of their processor
    // times unless `conCpu` is false (a benchmark that sets its own time); false when either did
    // not run.
    bool cociente(const char* etiqueta, const std::string& programa, const std::string& piso,
                  bool conCpu = true) const {
        const Tiempos p = mediana(programa), f = mediana(piso);
        if (p.real <= 0 || f.real <= 0) return false;
        const std::string tiempos = texto(p.real) + " against " + texto(f.real);
        if (conCpu && f.cpu > 0)
            std::printf("ratio %-26s %6.2fx  (cpu %5.2fx)  %s\n", etiqueta, p.real / f.real, p.cpu / f.cpu,
                        tiempos.c_str());
        else
            std::printf("ratio %-26s %6.2fx                %s\n", etiqueta, p.real / f.real, tiempos.c_str());
        std::fflush(stdout);
        return true;
    }

private:
    // Seconds as milliseconds, or microseconds below one millisecond.
    static std::string texto(double segundos) {
        char buf[32];
        if (segundos >= 1e-3)
            std::snprintf(buf, sizeof buf, "%10.3f ms", segundos * 1e3);
        else
            std::snprintf(buf, sizeof buf, "%10.3f us", segundos * 1e6);
        return buf;
    }
    static std::string nombre(const Run& r) {
        return r.run_name.args.empty() ? r.run_name.function_name
                                       : r.run_name.function_name + "/" + r.run_name.args;
    }
    static double medianaDe(const std::map<std::string, std::vector<double>>& m, const std::string& n) {
        const auto it = m.find(n);
        if (it == m.end() || it->second.empty()) return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const size_t k = v.size() / 2;
        return v.size() % 2 ? v[k] : (v[k - 1] + v[k]) / 2;
    }

    std::map<std::string, std::vector<double>> real_, cpu_;
};

} // namespace bench
