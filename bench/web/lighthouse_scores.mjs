// Prints the category scores of Lighthouse reports (min and median over the runs), the metrics
// behind performance, and each audit that cost points in the last run.
// Usage: node lighthouse_scores.mjs REPORT.json...
import fs from 'node:fs';

const reports = process.argv.slice(2).map((f) => JSON.parse(fs.readFileSync(f, 'utf8')));
if (!reports.length) {
  console.error('usage: node lighthouse_scores.mjs REPORT.json...');
  process.exit(2);
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor((s.length - 1) / 2)]; };
const last = reports[reports.length - 1];
console.log(`Lighthouse ${last.lighthouseVersion}, ${last.configSettings.formFactor}, ` +
            `${reports.length} run(s), ${last.environment.hostUserAgent.match(/Chrome\/[\d.]+/)}`);
for (const id of Object.keys(last.categories)) {
  const scores = reports.map((r) => Math.round((r.categories[id].score ?? 0) * 100));
  console.log(`  ${last.categories[id].title.padEnd(16)} min ${Math.min(...scores)}  median ${median(scores)}  (${scores.join(' ')})`);
}
for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
                  'cumulative-layout-shift', 'speed-index']) {
  const values = reports.map((r) => r.audits[id].numericValue);
  const unit = id === 'cumulative-layout-shift' ? '' : ' ms';
  console.log(`  ${last.audits[id].title.padEnd(26)} median ${median(values).toFixed(unit ? 0 : 3)}${unit}`);
}
console.log('What cost points in the last run:');
for (const [id, category] of Object.entries(last.categories)) {
  for (const ref of category.auditRefs) {
    const audit = last.audits[ref.id];
    if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
      console.log(`  ${category.title}: ${audit.title} (${Math.round(audit.score * 100)})` +
                  (audit.displayValue ? ` - ${audit.displayValue}` : ''));
    }
  }
}
