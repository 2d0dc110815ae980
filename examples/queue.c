// queue.c: a fixed-size ring buffer of jobs, with a small self-test.
// The layout below is deliberately untidy; pralofmt puts it right.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define QUEUE_SIZE 8
#define QUEUE_INIT { 0, 0, 0, { { 0, "" } } }
#define CHECK(cond) do { \
	if (!(cond)) { \
fprintf(stderr, "check failed: %s {line %d}\n", #cond, __LINE__); \
return 1; \
} \
} while (0)

/* One job: its number and a short name. */
struct job { int id; char name[16]; };

struct queue {
int head;
int tail;
int count;
struct job jobs[QUEUE_SIZE];
};

static const char *const banner = "queue { ring of jobs }";
static const char *const tricky[] = {
       "/* not a comment", "// nor this", "src/*.c", "}", "{{",
"say \"hi\"", "it's", "*/",
};
static const char openers[] = {
'{', '(', '[', '"', '\''
};

// Adds a job; case 1 of the tests below fills the queue { all of it }.
static int queue_push(struct queue *q, int id, const char *name) {
  if (q->count == QUEUE_SIZE) {
return -1;  // full: the caller decides what to do
}
struct job *slot = &q->jobs[q->tail];
slot->id = id;
strncpy(slot->name, name, sizeof slot->name - 1);
		slot->name[sizeof slot->name - 1] = '\0';
q->tail = (q->tail + 1) % QUEUE_SIZE;
q->count++;
 return 0;
}

static int queue_pop(struct queue *q, struct job *out)
{
if (q->count == 0) return -1;
   *out = q->jobs[q->head];
q->head = (q->head + 1) % QUEUE_SIZE;
q->count--;
	return 0;
}

/*pralo- the text of this string continues across lines: keep it as it is */
static const char *const usage = "usage: queue [count]\n\
    runs the self-test with count jobs\n";
/*pralo+ */

static int describe(int code) {
       switch (code) {
case 0:
printf("ok\n");
  break;
case 1:
printf("full {%d}\n", code);
		break;
default:
printf("unknown '%c'\n", '}');
}
return code;
}

int main(int argc, char **argv) {
struct queue q = QUEUE_INIT;
int wanted = argc > 1 ? atoi(argv[1]) : QUEUE_SIZE;
struct job job;
#ifdef QUEUE_VERBOSE
 puts(banner);
#else
(void)banner;
#endif
for (int i = 0; i < wanted; i++) {
char name[16];
   snprintf(name, sizeof name, "job-%d", i);
if (queue_push(&q, i, name) != 0) {
describe(1);
} else if (i % 2 == 0) { describe(0); }
else {
puts(tricky[i % 8]);
}
}
CHECK(q.count == (wanted < QUEUE_SIZE ? wanted : QUEUE_SIZE));
	while (queue_pop(&q, &job) == 0) {
printf("%d %s %c\n", job.id, job.name, openers[job.id % 5]);
}
       if (argc > 2) fputs(usage, stdout);
return describe(0);
}
